// The one file that knows every screen: each row opens one by its id.
