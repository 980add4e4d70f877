#pragma once
// The windows that the program opens by name, in one list: the program's
// start registers them, and whatever walks every window (the probe's walk
// over the forms) registers the same.

namespace vx::forms {

// Registers every window that the main window and the other forms open by
// name (vx::forms::registerForm); afterwards vx::forms::registeredNames()
// lists them and vx::forms::makeForm() makes each one.
void registerProgramForms();

} // namespace vx::forms
