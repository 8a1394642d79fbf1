// A yes/no question answered from the keyboard: S or Y for yes, N for no, Esc or any
// other way of closing for no. The answer is delivered once per opening, so a key held
// down or pressed twice never runs the caller's action twice.

import { useEffect, useRef, type KeyboardEvent, type ReactNode } from 'react'
import { useTraducao } from '../i18n'
import { variantesBotao, Kbd } from './basicos'
import {
  AlertDialog,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
} from './Dialog'
import { AlertDialog as Alerta } from 'radix-ui'
import { juntarClasses } from './juntarClasses'
import { useAtual } from '../useAtual'

export interface ConfirmDialogProps {
  aberta: boolean
  titulo: ReactNode
  descricao?: ReactNode
  aoResponder: (sim: boolean) => void
  perigoso?: boolean
  rotuloSim?: string
  rotuloNao?: string
  children?: ReactNode
  aoDevolverFoco?: () => void
}

export function ConfirmDialog({ aberta, titulo, descricao, aoResponder, perigoso = false, rotuloSim, rotuloNao, children, aoDevolverFoco }: ConfirmDialogProps) {
  const { t } = useTraducao()
  const respondida = useRef(false)
  const aoResponderRef = useAtual(aoResponder)

  useEffect(() => {
    if (aberta) respondida.current = false
  }, [aberta])

  const responder = (sim: boolean) => {
    if (respondida.current) return
    respondida.current = true
    aoResponderRef.current(sim)
  }

  const aoTeclar = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.ctrlKey || e.altKey || e.metaKey) return
    const k = e.key.toLowerCase()
    if (k === 's' || k === 'y') {
      e.preventDefault()
      e.stopPropagation()
      responder(true)
    } else if (k === 'n') {
      e.preventDefault()
      e.stopPropagation()
      responder(false)
    }
  }

  return (
    <AlertDialog
      open={aberta}
      onOpenChange={(aberto) => {
        if (!aberto) responder(false)
      }}
    >
      <AlertDialogContent
        onKeyDown={aoTeclar}
        onCloseAutoFocus={(e) => {
          if (aoDevolverFoco) {
            e.preventDefault()
            aoDevolverFoco()
          }
        }}
      >
        <AlertDialogHeader>
          <AlertDialogTitle>{titulo}</AlertDialogTitle>
          {descricao ? <AlertDialogDescription>{descricao}</AlertDialogDescription> : <Alerta.Description className="sr-only" />}
        </AlertDialogHeader>
        {children}
        <AlertDialogFooter>
          <AlertDialogCancel
            onClick={(e) => {
              e.preventDefault()
              responder(false)
            }}
          >
            {rotuloNao ?? t('common.no')}
            <Kbd>N</Kbd>
          </AlertDialogCancel>
          <Alerta.Action
            className={juntarClasses(variantesBotao({ variant: perigoso ? 'destructive' : 'default' }))}
            onClick={(e) => {
              e.preventDefault()
              responder(true)
            }}
          >
            {rotuloSim ?? t('common.yes')}
            <Kbd variant="on-primary">S</Kbd>
          </Alerta.Action>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  )
}
