// ringwash-server: the ranking backend.
int main() { return 0; }
