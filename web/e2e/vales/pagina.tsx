// The credit-voucher detail and the gift-card statement over the real command table and
// the simulator: the cases bridge the page's host channel to a test host and give the
// simulator's address; the page seeds the terminal and company, signs in to the back
// office and opens the dialog the query names.
import { useState } from 'react'
import './estilos.css'
import parametrosVenda from '../../../tools/simulador/semente/dados/parametros_venda.json'
import { ajustes } from '../../shell/ajustes'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button } from '../../shell/ui'
import { DialogoValeCredito, DialogoValePresente } from '../../venda/vales'
import { instalacaoDoDemo, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, terminalDoDemo } from '../semeadura'
import { montarCena } from '../cena'

declare global {
  interface Window {
    __eventos: unknown[]
  }
}
window.__eventos = []

ligarHostDoCaso()

const q = new URLSearchParams(location.search)
ajustes.baseApi = q.get('sim') ?? ''
iniciarTraducoes()

const linhas = { ...terminalDoDemo(), parametros_venda: parametrosVenda }

async function semear(): Promise<void> {
  await semearTabelas(linhas)
  await instalacaoDoDemo()
}

function Cena() {
  const [vale, setVale] = useState<number | null>(q.get('vale') ? Number(q.get('vale')) : null)
  const [presente, setPresente] = useState(q.get('presente') === '1')
  const anotar = (e: unknown) => window.__eventos.push(e)
  return (
    <main className="grid max-w-xs gap-3 p-6">
      <Button data-testid="abrir-vale" onClick={() => setVale(Number(q.get('vale') ?? 42))}>
        vale
      </Button>
      <Button data-testid="abrir-presente" onClick={() => setPresente(true)}>
        presente
      </Button>
      <DialogoValeCredito
        valeId={vale}
        aoFechar={() => {
          anotar('fechou-vale')
          setVale(null)
        }}
      />
      <DialogoValePresente
        aberto={presente}
        aoFechar={() => {
          anotar('fechou-presente')
          setPresente(false)
        }}
      />
    </main>
  )
}

mostrarDepoisDe(semear, () => montarCena(<Cena />))
