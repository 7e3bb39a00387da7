// Shared by every test executable: nothing yet beyond what the headers give.
