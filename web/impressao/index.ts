// The receipt pieces other subsystems build their own receipts from: the document and its
// blocks, the shop's header, title bands, signature and footer lines, and the name and
// address texts. The printer service, the sale receipts and the A4 document have their own
// doors (servico, cupons, a4).
export { bloco, type BlocoCupom, type DadosLoja, type DocumentoImpressao, type FormatadoresCupom } from './documento'
export { blocoObservacao, cabecalhoEmpresa, faixaTitulo, linhaAssinatura, linhaQuantidadeItens, rodapeFabricante } from './pecasCupom'
export { linhasEndereco, lojaDoRegistro, nomeComCodigo, nomeComExtras, nomeCurto } from './textosCupom'
