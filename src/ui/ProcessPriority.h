#pragma once
// The tool's process priority: above normal, so that polling and the
// window keep their pace on a busy machine.

namespace tarvo {

// A slightly lower nice value. Only permitted with the right to raise
// priority; without it the tool runs at normal priority. Threads created
// later (the polling thread) inherit the value.
void RaisePriority();

}  // namespace tarvo
