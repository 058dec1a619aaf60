// The browser build's graphics layer against the list of entry points the program calls: this
// program takes the address of every listed one, with the signature the list gives, so linking it
// with the browser's layer fails on any the layer lacks. The build then compares the layer's own
// definitions with the names this object asks for (graphics_calls_defined.cmake).
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glut.h>

#include <cstdio>
#include <type_traits>

#include "support/graphics_calls.h"

namespace {

#define SAME_SIGNATURE(result, name, parameters, recorded)                    \
    static_assert(std::is_same<decltype(&name), result(*) parameters>::value, \
                  #name " is declared with another signature than the list's");
VORLIN_GRAPHICS_CALLS(SAME_SIGNATURE)
#undef SAME_SIGNATURE

struct ListedEntryPoint {
    const char* name;
    void (*address)();
};

#define LISTED_ENTRY_POINT(result, name, parameters, recorded) \
    {#name, reinterpret_cast<void (*)()>(&name)},
const ListedEntryPoint listed[] = {VORLIN_GRAPHICS_CALLS(LISTED_ENTRY_POINT)};
#undef LISTED_ENTRY_POINT

}  // namespace

int main() {
    // Read through a pointer the compiler cannot see through, so every address stays in the
    // object and the link must resolve it.
    const ListedEntryPoint* volatile table = listed;
    const int count = static_cast<int>(sizeof listed / sizeof listed[0]);
    int missing = 0;
    for (int i = 0; i < count; ++i) {
        const ListedEntryPoint& entry = table[i];
        if (entry.address == nullptr) {
            std::printf("the browser's layer has no %s\n", entry.name);
            ++missing;
        }
    }
    std::printf("%d listed entry points, %d missing\n", count, missing);
    return missing == 0 ? 0 : 1;
}
