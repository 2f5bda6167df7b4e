#pragma once
// Accessibility of reflected members. C++ reflection here lists only what a class registers, with no
// notion of public or private; a class marks a member that is not public in the class (private or
// protected) with `.Attr(engine::NonPublic{})` after it, for code that picks members by accessibility
// (object binding). Unmarked members count as public.

namespace engine {

struct NonPublic {};

} // namespace engine
