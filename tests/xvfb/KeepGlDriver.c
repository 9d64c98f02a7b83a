// Loaded into the real program by the real-program tests of the checked build.
//
// Mesa's software GL driver (dri/swrast_dri.so) holds a few small allocations
// (240 bytes) in its own static data for as long as it is loaded, and it is
// unloaded when SDL closes the X display at the program's end. LeakSanitizer looks
// after that: the blocks are unreferenced and their stacks point into a module
// that is gone, so the report cannot be told apart from a leak of the program's
// and no suppression can name it. Keeping the GL drivers loaded to the end keeps
// those blocks reachable, as they are; every other library is closed as usual.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <string.h>

int dlclose(void* handle) {
    static int (*next)(void*) = 0;
    if (!next) next = (int (*)(void*))dlsym(RTLD_NEXT, "dlclose");
    struct link_map* map = 0;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && strstr(map->l_name, "/dri/"))
        return 0;
    return next(handle);
}
