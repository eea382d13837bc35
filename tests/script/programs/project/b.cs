class Helper { public int Value() { return 42; } }
