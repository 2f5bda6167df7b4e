#pragma once
// A registered record written, checked, read and cloned field by field, in declaration order (base fields first).
//
// - Write calls the record's before-store hook, then writes an object with every stored field.
// - Check validates an object against the record's fields without touching anything: a key matching a field (or
//   one of its former names) must hold a value the field accepts; unknown keys are ignored.
// - Read overlays an object: a present key replaces its field, an absent one leaves it; when a field appears under
//   its current name and a former name, the current name wins; when a key repeats, the last one wins. The
//   after-load hook runs once the fields are read. Read checks as it goes, so bad data can leave it half done.
// - Overlay reads in one pass into a copy of the record and moves the copy over it once every field was read; for
//   types that cannot be copied it runs Check, then Read. Either way a rejected document leaves the record exactly
//   as it was.
// - Clone copies the stored fields through their codecs (so references can be remapped), between the source's
//   before-store hook and the copy's after-load hook. Fields that are not stored are left as the copy had them.

#include "engine/reflect/fwd.h"

namespace engine {

void WriteRecord(const TypeInfo& type, const void* record, DataWriter& out, WriteContext& ctx);
void CheckRecord(const TypeInfo& type, const DataNode& in, ReadContext& ctx);
void ReadRecord(const TypeInfo& type, void* record, const DataNode& in, ReadContext& ctx);
void OverlayRecord(const TypeInfo& type, void* record, const DataNode& in, ReadContext& ctx);
void CloneRecord(const TypeInfo& type, const void* from, void* to, CloneContext& ctx);

} // namespace engine
