// The list-screen framework: the generic list, its layout and the dialogs other screens
// use as well.
export * from './ListarCrudDefault'
export * from './LayoutLista'
export * from './GradeLista'
export * from './DialogoMotivo'
export * from './CampoTextoAssistido'
export * from './DialogoAuditoria'
export * from './DialogoConfigGrade'
export * from './VideoPlayerDialog'
export * from './servicos'
export * from './regrasLista'
export type * from './tipos'
