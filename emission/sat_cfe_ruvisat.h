// TSATCFeRUViSAT: the send routines' SAT interface (sat_cfe.h) on the SAT component
// (fiscal/sat/sat.h), its ESC/POS receipt and the receipt printer it owns. Main thread.
#pragma once

#include <memory>

#include "emission/sat_cfe.h"

namespace posprinter {
class TRUViPosPrinter;
}
namespace sat {
class TRUViSAT;
class TRUViSATExtratoESCPOS;
class TRUViIntegrador;
}  // namespace sat

namespace emission {

class TSATCFeRUViSAT : public ISATCFe {
public:
  TSATCFeRUViSAT();
  ~TSATCFeRUViSAT() override;

  void Configurar(const TConfiguracaoSAT& c) override;
  void SetInicializado(bool v) override;
  void InicializaCFe() override;
  sat::TCFe& CFe() override;
  sat::TCFeCanc& CFeCanc() override;
  void EnviarDadosVenda() override;
  void EnviarDadosVenda(const std::string& dados) override;
  void CFe2CFeCanc() override;
  void CancelarUltimaVenda(const std::string& chave, const std::string& dados) override;
  void ConsultarNumeroSessao(int numeroSessao) override;
  void ConsultarStatusOperacional() override;
  void ImprimirExtrato() override;
  const sat::TRUViSATResposta& Resposta() override;
  const sat::TRUViSATStatus& Status() override;
  std::string PastaEnvio() override;

  sat::TRUViSAT& RUViSAT() { return *sat_; }
  posprinter::TRUViPosPrinter& Impressora() { return *impressora_; }

private:
  std::unique_ptr<posprinter::TRUViPosPrinter> impressora_;
  std::unique_ptr<sat::TRUViIntegrador> integrador_;
  std::unique_ptr<sat::TRUViSATExtratoESCPOS> extrato_;
  std::unique_ptr<sat::TRUViSAT> sat_;  // last: unlinks the receipt first
  std::string codigo_, signAC_;
};

}  // namespace emission
