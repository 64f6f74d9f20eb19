// The game library; its subsystems add their own sources.
