// The allocator settings of a long-running program. glibc gives the top of the heap back to
// the kernel as soon as more than 128 KiB of it are free, and every page taken back costs a
// fault when the next document is built; on the virtual machines the monitor runs on, that
// fault is dearer than building most fields. Call once, first thing in main, before threads.
#pragma once

namespace rtl {

// Keeps up to 64 MiB of freed memory in the process instead of trimming the heap after each
// free, and serves blocks of up to 32 MiB from the heap rather than from a fresh mapping each
// time. False when the C library refused a setting (the defaults then stay in force).
bool ConfigurarAlocadorDeServico();

}  // namespace rtl
