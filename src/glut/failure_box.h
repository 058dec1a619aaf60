#pragma once

// On Windows vorlin.exe is a GUI program, with no console for the toolkit to print its failures
// to: this sends each one to a message box instead, and the program then ends with status 1, as
// it does where the toolkit prints it. Called before the toolkit starts.
void show_toolkit_failures_in_a_box();
