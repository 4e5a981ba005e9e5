// The precompiled headers are made for a target; this is the one source it needs.
