// The Linux plug-ins carry their own copy of the C++ library. When a
// container outgrows what it can address, the library's helper that reports
// it would throw std::length_error; linking that helper's object drags in
// the library's string, exception and random_device machinery, which asks
// for a glibc newer than the plug-ins promise to need (2.17). The plug-ins
// use no exceptions: this definition, which the linker takes before the
// library's, ends the process instead, as an uncaught throw would.
#include <cstdlib>

namespace std {

[[noreturn]] void __throw_length_error(const char*) { std::abort(); }

}  // namespace std
