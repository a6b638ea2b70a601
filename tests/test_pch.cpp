// The translation unit that makes the precompiled header of tests/test_pch.h.
