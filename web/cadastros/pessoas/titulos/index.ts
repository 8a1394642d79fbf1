// The read-only details of a title and of a settlement, and the outside-link opener.
export * from './abrirUrl'
export * from './regrasTitulo'
export * from './TituloDetalheModal'
export * from './BaixaDetalheModal'
