#include "toolkit/binding/binding_types.h"

#include "engine/reflect/type_registry.h"
#include "toolkit/binding/binder_slot.h"
#include "toolkit/binding/data_binder.h"
#include "toolkit/binding/data_binder_filter_base.h"
#include "toolkit/binding/data_binder_filter_forwarder.h"
#include "toolkit/binding/data_binder_filter_numeric.h"
#include "toolkit/binding/data_binder_filter_string.h"
#include "toolkit/binding/data_binder_filter_texture.h"
#include "toolkit/binding/data_binder_filter_vector.h"
#include "toolkit/binding/number_operator.h"
#include "toolkit/binding/numeric_filter_base.h"
#include "toolkit/binding/string_filter_base.h"
#include "toolkit/binding/string_hash_pair.h"

namespace Kestrov {

void RegisterBindingTypes(engine::TypeRegistry& registry) {
    registry.Register<Utilities::StringHashPair>("StringHashPair");
    registry.RegisterEnum<Utilities::NumberOperator>("NumberOperator");
    registry.Register<Utilities::NumericFilterBase>("NumericFilterBase");
    registry.Register<Utilities::StringFilterBase>("StringFilterBase");
    registry.Register<Utilities::StringEventCollection>("DataBinder.StringEventCollection");
    registry.Register<Utilities::IntegerEventCollection>("DataBinder.IntegerEventCollection");
    registry.Register<Utilities::FloatingPointEventCollection>("DataBinder.FloatingPointEventCollection");
    registry.Register<Utilities::LogicalEventsCollection>("DataBinder.LogicalEventsCollection");
    registry.Register<Utilities::ReferenceEventsCollection>("DataBinder.ReferenceEventsCollection");
    registry.Register<Utilities::EventsCollection>("DataBinder.EventsCollection");
    registry.Register<Utilities::BinderSlot>("DataBinder.Data");
    registry.RegisterEnum<Utilities::DataBinder::SetDataCachedClassOptions>("DataBinder.SetDataCachedClassOptions");
    registry.Register<Utilities::DataBinder>("DataBinder");
    registry.Register<Utilities::DataBinderFilterBase::DataFilterBase>("DataBinderFilterBase.DataFilterBase");
    registry.Register<Utilities::DataBinderFilterBase>("DataBinderFilterBase");
    registry.RegisterEnum<Utilities::DataBinderFilterForwarder::AutoFindParentMode>(
        "DataBinderFilterForwarder.AutoFindParentMode");
    registry.Register<Utilities::DataBinderFilterForwarder>("DataBinderFilterForwarder");
    using Numeric = Utilities::DataBinderFilterNumeric;
    registry.Register<Numeric::EventCollection>("DataBinderFilterNumeric.EventCollection");
    registry.Register<Numeric::EventNumericFilter>("DataBinderFilterNumeric.EventNumericFilter");
    registry.Register<Numeric::NumericFilter>("DataBinderFilterNumeric.NumericFilter");
    registry.Register<Numeric>("DataBinderFilterNumeric");
    using String = Utilities::DataBinderFilterString;
    registry.Register<String::EventStringFilter>("DataBinderFilterString.EventStringFilter");
    registry.Register<String::StringFilter>("DataBinderFilterString.StringFilter");
    registry.Register<String>("DataBinderFilterString");
    using Texture = Utilities::DataBinderFilterTexture;
    registry.Register<Texture::TextureDataFilter>("DataBinderFilterTexture.TextureDataFilter");
    registry.Register<Texture>("DataBinderFilterTexture");
    using Vector = Utilities::DataBinderFilterVector;
    registry.Register<Vector::VectorFilter>("DataBinderFilterVector.VectorFilter");
    registry.Register<Vector>("DataBinderFilterVector");
}

} // namespace Kestrov
