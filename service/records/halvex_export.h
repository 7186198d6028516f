#ifndef HALVEX_EXPORT_H
#define HALVEX_EXPORT_H

// The library is built with hidden default visibility, so only what carries
// HALVEX_API lands in its dynamic symbol table. Builds that link the library's
// objects statically (the tests) define HALVEX_STATIC and get plain declarations.
#if defined(HALVEX_STATIC)
#define HALVEX_API
#elif defined(_WIN32)
#if defined(BUILDING_HALVEX_SHARED)
#define HALVEX_API __declspec(dllexport)
#else
#define HALVEX_API __declspec(dllimport)
#endif
#else
#if defined(BUILDING_HALVEX_SHARED)
#define HALVEX_API __attribute__((visibility("default")))
#else
#define HALVEX_API
#endif
#endif

#endif // HALVEX_EXPORT_H
