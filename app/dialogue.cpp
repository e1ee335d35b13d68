// The dialogue lands with the console.
