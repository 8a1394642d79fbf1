// This terminal's record on the back office as the installation wizard takes it: its
// rules, the service and the form's sections. The screen loads from the route table.
export { SecaoAtacarejo, SecaoComportamento, SecaoDocumentos, SecaoOperacao } from './Secoes'
export { configuracaoPdvService } from './configuracaoPdvService'
export { type DocumentoDoPdv, gruposDeFlags, registroParaSalvar, type RegistroPdv, type TabelaDoPdv } from './regras'
