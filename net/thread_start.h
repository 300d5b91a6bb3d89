// Starting a function on a thread of its own, with a handle kept for joining.
#pragma once

// Runs function(argument) on a new thread. The stack size is not used (0 is the only value passed).
// Returns a non-zero handle, or 0 when no thread could be started.
unsigned long export_beginthread(void (*function)(void*), unsigned int stack_size, void* argument);
// Waits for the thread to end; false for a handle not started or already joined, or for the calling
// thread's own handle.
bool JoinThread(unsigned long handle);
