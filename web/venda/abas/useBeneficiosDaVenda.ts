// What the active sale earns or could earn: cashback and club savings from its lines,
// and whether its customer takes part in each programme (false until known).
import { useEffect, useMemo, useState } from 'react'
import { pessoasService, type Participacao } from '../../cadastros/pessoas'
import { consumidorFinal, type AbaVenda } from '../modeloVenda'
import { beneficiosDaVenda, type Beneficios } from '../motorPromocoes'

const ninguemParticipa: Participacao = { clube: false, cashback: false }

export function useBeneficiosDaVenda(venda: AbaVenda | null): { beneficios: Beneficios; participa: Participacao } {
  const itens = venda?.itens
  const beneficios = useMemo(() => beneficiosDaVenda(itens ?? []), [itens])
  const cliente = venda?.cabecalho.cliente_id ?? consumidorFinal
  const [participa, setParticipa] = useState<{ cliente: number; valor: Participacao }>({ cliente, valor: ninguemParticipa })

  useEffect(() => {
    if (cliente === consumidorFinal) return
    let vivo = true
    pessoasService
      .participacao(cliente)
      .catch(() => ninguemParticipa)
      .then((valor) => vivo && setParticipa({ cliente, valor }))
    return () => {
      vivo = false
    }
  }, [cliente])

  // An answer that arrives for the previous customer is not this customer's.
  return { beneficios, participa: participa.cliente === cliente && cliente !== consumidorFinal ? participa.valor : ninguemParticipa }
}
