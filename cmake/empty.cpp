// Placeholder source for a library that has no code yet.
