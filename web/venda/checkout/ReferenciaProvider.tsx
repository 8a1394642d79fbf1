// The typed reference a product demands before it enters the sale. The field refuses a
// barcode that arrives as a scanner burst: an operator who scans the next product while
// this question is open would otherwise store that product's barcode as the reference.
import { createContext, useCallback, useContext, useRef, useState, type KeyboardEvent, type ReactNode } from 'react'
import { gtinValido } from '../../shell/documentos'
import { useTraducao } from '../../shell/i18n'
import { Button, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle, Input, marcaFocoInicial } from '../../shell/ui'
import { TemposDeTeclas } from './pareceLeitor'

export interface ProdutoDaReferencia {
  produto_id: number
  descricao: string
  atual?: string | null
}

export type PedirReferencia = (produto: ProdutoDaReferencia) => Promise<string | null>

const Contexto = createContext<PedirReferencia | null>(null)

export function useReferencia(): PedirReferencia {
  const c = useContext(Contexto)
  if (!c) throw new Error('useReferencia fora do ReferenciaProvider.')
  return c
}

interface Pedido {
  produto: ProdutoDaReferencia
  responder: (r: string | null) => void
}

export function ReferenciaProvider({ children }: { children: ReactNode }) {
  const { t } = useTraducao()
  const [pedido, setPedido] = useState<Pedido | null>(null)
  const [texto, setTexto] = useState('')
  const [erro, setErro] = useState<string | null>(null)
  const pedidoRef = useRef<Pedido | null>(null)
  const tempos = useRef(new TemposDeTeclas())

  const pedir = useCallback<PedirReferencia>(
    (produto) =>
      new Promise<string | null>((resolver) => {
        pedidoRef.current?.responder(null)
        const novo: Pedido = { produto, responder: resolver }
        pedidoRef.current = novo
        tempos.current.reiniciar()
        setTexto(produto.atual ?? '')
        setErro(null)
        setPedido(novo)
      }),
    [],
  )

  const encerrar = (resposta: string | null) => {
    const p = pedidoRef.current
    pedidoRef.current = null
    setPedido(null)
    p?.responder(resposta)
  }

  const lancar = () => {
    const limpo = texto.trim()
    if (limpo === '') return setErro(t('venda.referencia.obrigatoria'))
    if (tempos.current.pareceLeitor() && gtinValido(limpo)) {
      setTexto('')
      tempos.current.reiniciar()
      return setErro(t('venda.referencia.ehCodigoDeBarras'))
    }
    encerrar(limpo)
  }

  const aoTeclar = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') {
      e.preventDefault()
      lancar()
      return
    }
    tempos.current.anotar(e.nativeEvent)
  }

  return (
    <Contexto.Provider value={pedir}>
      {children}
      <Dialog open={pedido !== null} onOpenChange={(aberto) => !aberto && encerrar(null)}>
        <DialogContent data-testid="dialogo-referencia">
          <DialogHeader>
            <DialogTitle>{t('venda.referencia.titulo')}</DialogTitle>
            <DialogDescription>{pedido ? `${pedido.produto.produto_id} · ${pedido.produto.descricao}` : ''}</DialogDescription>
          </DialogHeader>
          <Input
            {...{ [marcaFocoInicial]: '' }}
            value={texto}
            placeholder={t('venda.referencia.placeholder')}
            data-testid="campo-referencia"
            onKeyDown={aoTeclar}
            onChange={(e) => {
              const v = e.target.value
              if (v === '') tempos.current.reiniciar()
              setTexto(v)
              setErro(null)
            }}
          />
          {erro ? (
            <p className="text-sm text-destructive" role="alert" data-testid="erro-referencia">
              {erro}
            </p>
          ) : null}
          <DialogFooter>
            <Button variant="outline" onClick={() => encerrar(null)}>
              {t('common.cancel')}
            </Button>
            <Button onClick={lancar}>{t('venda.referencia.lancar')}</Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
    </Contexto.Provider>
  )
}
