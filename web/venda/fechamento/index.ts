// What the receipts take from the closing arithmetic: the agreed terms of a payment.
export { type Acordado, combinadoDe, descricaoDoAcordado } from './financeiro'
