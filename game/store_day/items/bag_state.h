#pragma once
// IBagState: what a bag's handle (DraggableBag) asks of its bag. The bag receiver (ItemReceiver_Bag)
// implements it; a handle without a bag answers false to all three.

namespace Velmont::Stockvale {

class IBagState {
public:
    virtual ~IBagState() = default;
    // Being carried, or not placed yet.
    virtual bool IsBagDragged() const = 0;
    virtual bool IsBagOpenned() const = 0;
    virtual bool IsBagClosed() const = 0;
};

} // namespace Velmont::Stockvale
