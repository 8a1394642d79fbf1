import { casosDeDatas } from './datas.casos'

// Before any date is made: the process zone decides what "local" means below.
process.env.TZ = 'America/Sao_Paulo'

casosDeDatas({
  tz: 'America/Sao_Paulo',
  deslocamentoMinutos: 180,
  deslocamentoTexto: '-03:00',
  instanteLocal: '28/02/2025 23:00',
})
