import { casosDeDatas } from './datas.casos'

// Fourteen hours east of UTC, the far side of the date line from São Paulo: a plain date
// read through UTC would show the previous day here.
process.env.TZ = 'Pacific/Kiritimati'

casosDeDatas({
  tz: 'Pacific/Kiritimati',
  deslocamentoMinutos: -840,
  deslocamentoTexto: '+14:00',
  instanteLocal: '01/03/2025 16:00',
})
