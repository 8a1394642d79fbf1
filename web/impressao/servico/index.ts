// The printer service and the screen pieces around it.
export * from './impressao'
export * from './avisos'
export * from './formatadores'
export * from './useImpressaoAoConcluir'
export * from './EscolhaFormatoImpressao'
export * from './VisualizadorPdf'
