// The program's entry routine. The application object and its windows come with the main
// window; until then the program builds, links and ends cleanly.
int main() { return 0; }
