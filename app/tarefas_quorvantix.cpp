#include "app/tarefas_quorvantix.h"

#include "app/tarefas_boletos.h"
#include "app/tarefas_contador.h"
#include "app/tarefas_nfse.h"
#include "app/tarefas_tabelas.h"

namespace monitor {

TTarefasQuorvantix::TTarefasQuorvantix()
    : boletos_(std::make_unique<TTarefasBoletos>()),
      contador_(std::make_unique<TTarefasContador>()),
      tabelas_(std::make_unique<TTarefasTabelas>()),
      nfse_(std::make_unique<TTarefasNFSe>()) {}

TTarefasQuorvantix::~TTarefasQuorvantix() = default;

bool TTarefasQuorvantix::GeraNFSeAutomatica(TForm_TelaQuorvantix& form, int empresa) {
  return nfse_->GeraNFSeAutomatica(form, empresa);
}
bool TTarefasQuorvantix::EnviaTotalizadoresNota(TForm_TelaQuorvantix& form) {
  return tabelas_->EnviaTotalizadoresNota(form);
}
bool TTarefasQuorvantix::AtualizaTabelaNCM(TForm_TelaQuorvantix& form) {
  return tabelas_->AtualizaTabelaNCM(form);
}
bool TTarefasQuorvantix::EnviaTagsContador(TForm_TelaQuorvantix& form) {
  return contador_->EnviaTagsContador(form);
}
bool TTarefasQuorvantix::EnviaDocumentosContador(TForm_TelaQuorvantix& form) {
  return contador_->EnviaDocumentosContador(form);
}
bool TTarefasQuorvantix::ProcessaBoletos(TForm_TelaQuorvantix& form) {
  return boletos_->ProcessaBoletos(form);
}

}  // namespace monitor
