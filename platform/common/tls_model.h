// The thread-local storage model of the platform library's own per-thread
// words. The library is loaded with the program, so on ELF systems its
// thread-locals can live in the initial block and be reached by an offset
// from the thread pointer, without a call into the dynamic loader at every
// read; elsewhere the compiler's default model serves.
#pragma once

#if defined(__ELF__)
#define PLAT_INITIAL_EXEC_TLS __attribute__((tls_model("initial-exec")))
#else
#define PLAT_INITIAL_EXEC_TLS
#endif
