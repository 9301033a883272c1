// mingw-w64 names this header in lower case.
#include <eventtoken.h>
