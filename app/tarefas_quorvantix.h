// TTarefasQuorvantix: the one set of duties the program installs. It derives from the
// transport duties (and through them the NF-e ones) and hands the boleto, accountant-portal,
// tax-table and NFS-e generation duties to the classes that hold each one's components, so
// that every duty of the cycles and of the menu reaches its module through one object.
#pragma once

#include <memory>

#include "app/tarefas_transporte.h"

namespace monitor {

class TTarefasBoletos;
class TTarefasContador;
class TTarefasTabelas;
class TTarefasNFSe;

class TTarefasQuorvantix : public TTarefasTransporte {
public:
  TTarefasQuorvantix();
  ~TTarefasQuorvantix() override;

  bool GeraNFSeAutomatica(TForm_TelaQuorvantix& form, int empresa) override;
  bool EnviaTotalizadoresNota(TForm_TelaQuorvantix& form) override;
  bool AtualizaTabelaNCM(TForm_TelaQuorvantix& form) override;
  bool EnviaTagsContador(TForm_TelaQuorvantix& form) override;
  bool EnviaDocumentosContador(TForm_TelaQuorvantix& form) override;
  bool ProcessaBoletos(TForm_TelaQuorvantix& form) override;

  TTarefasBoletos& Boletos() const { return *boletos_; }
  TTarefasContador& Contador() const { return *contador_; }
  TTarefasTabelas& Tabelas() const { return *tabelas_; }
  TTarefasNFSe& NFSe() const { return *nfse_; }

private:
  std::unique_ptr<TTarefasBoletos> boletos_;
  std::unique_ptr<TTarefasContador> contador_;
  std::unique_ptr<TTarefasTabelas> tabelas_;
  std::unique_ptr<TTarefasNFSe> nfse_;
};

}  // namespace monitor
