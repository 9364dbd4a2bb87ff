// Gravik: tells whether a usable graphics card and its runtime are present.
//
// The runtime (libcudart.so) is loaded from the folder of the registered conversion server,
// or, when no server is registered, from the usual library folders; it is loaded only for the
// duration of a check. A description of every device goes to the debugger output
// (standard error when TORMAVEX_DEBUG_OUTPUT is set to a value other than "0").
#ifndef GRAVIK_GRAVIK_H
#define GRAVIK_GRAVIK_H

#if defined(GRAVIK_BUILD)
#define GRAVIK_API __attribute__((visibility("default")))
#else
#define GRAVIK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when at least one device other than the runtime's emulation device is present, else 0. */
GRAVIK_API int GPU_CheckEnvironment(void);

/* Returns the size needed for the last error text (its length + 1). When all three pointers
   are non-null and size is at least that, clears the buffer (size bytes), copies the text
   and stores the runtime and system error codes; otherwise writes nothing. */
GRAVIK_API int GetCudaError(int* runtime_error, int* system_error, char* buffer, unsigned size);

/* Version of the library. */
GRAVIK_API const char* TormavexVersion(void);

#ifdef __cplusplus
}
#endif

#endif
