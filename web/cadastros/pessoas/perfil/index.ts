// The customer profile panel and the pieces other panels share with it.
export * from './avisos'
export * from './graficos'
export * from './perfilClienteService'
export * from './PainelTelaCheia'
export * from './PerfilClientePainel'
