// Keeps the application library non-empty while its modules arrive.
