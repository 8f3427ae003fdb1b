// The process entry: the Linux platform, the program inside its frame, exit 0.
int main() { return 0; }
