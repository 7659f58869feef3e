# Documents next to the built program, installation and desktop integration.
