// The printer service and the pieces around it that other subsystems use: printing a
// document, the outcome's notice, the receipt's formatters, asking to print when a task
// ends, the format menu and the PDF preview (the web view's own PDF viewer, in a frame).
export { EscolhaFormatoImpressao, type FormatoImpressao } from './EscolhaFormatoImpressao'
export { VisualizadorPdf } from './VisualizadorPdf'
export { avisarResultadoImpressao } from './avisos'
export { useFormatoImpressao } from './formatadores'
export { impressao, imprimeDireto, nomeDoOperador, type ResultadoImpressao } from './impressao'
export { useImpressaoAoConcluir, useTemImpressoraConfigurada } from './useImpressaoAoConcluir'
