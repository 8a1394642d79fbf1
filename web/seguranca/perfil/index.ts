// The signed-in operator's own profile: the back-office service and its screen.
export * from './perfilService'
export * from './TelaPerfil'
