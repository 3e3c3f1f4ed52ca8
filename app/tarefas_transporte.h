// TTarefasTransporte: the monitor's duties with the transport duties added: the body of the
// transport tick (the GNRE, CIOT and CT-e queues of every company) and each queue's send,
// query and cancel steps for one company, which the menu's manual commands also run. It
// derives from the NF-e duties, so that one object installed with SetTarefas serves both
// cycles. The GNRE and CT-e components are its own; the CIOT duties only count rows. Every
// value from a queue row reaches SQL as a bound parameter. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/tarefas_nfe.h"

namespace db {
class TQuery;
}
namespace gnre {
class TRUViGNRE;
class TRUViGNREGuiaRL;
}  // namespace gnre
namespace cte {
class TRUViCTe;
}

namespace monitor {

class TTarefasTransporte : public TTarefasNFe {
public:
  TTarefasTransporte();
  ~TTarefasTransporte() override;

  // The tick's body: reopens parametros3 and, per company, the switched-on queues.
  bool CicloTransporte(TForm_TelaQuorvantix& form) override;

  // The queues of one company (0: every company); the company's parametros3 row and note
  // parameters must be current (SelecionaEmpresa).
  void EnviaFilaGNRE(TForm_TelaQuorvantix& form, int empresa);
  void ConsultaFilaGNRE(TForm_TelaQuorvantix& form, int empresa);
  void CancelaFilaGNRE(TForm_TelaQuorvantix& form, int empresa);
  void EnviaFilaCIOT(TForm_TelaQuorvantix& form, int empresa);
  void ConsultaFilaCIOT(TForm_TelaQuorvantix& form, int empresa);
  void CancelaFilaCIOT(TForm_TelaQuorvantix& form, int empresa);
  // The CT-e queue on the send journal: how each send and cancellation ends is tabled in
  // envio_cte.h.
  void EnviaFilaCTe(TForm_TelaQuorvantix& form, int empresa);
  void ConsultaFilaCTe(TForm_TelaQuorvantix& form, int empresa);
  void CancelaFilaCTe(TForm_TelaQuorvantix& form, int empresa);

  // Makes `empresa` the current company for the queues: Cad()._empresa, its parametros row
  // (from `empresas`, positioned on it by the caller) and its note parameters, read when a
  // set-up needs the certificate.
  void SelecionaEmpresa(const db::TQuery& empresas);

  void ConfiguraGNRE();
  void ConfiguraCTe();

  gnre::TRUViGNRE& gnre() const { return *gnre_; }
  cte::TRUViCTe& cte() const { return *cte_; }

  // Where the guides are printed: by default ImprimirGuiaPDF, files under the program's
  // folder "GNRE/"; the windowed program prints them with preview and print dialog.
  bool ImprimeGuiasPDF = true;
  // Run after each set-up, before the first exchange (tests point the services and the CA).
  std::function<void(gnre::TRUViGNRE&)> AposConfigurarGNRE;
  std::function<void(cte::TRUViCTe&)> AposConfigurarCTe;
  // The responsible technician of every CT-e.
  std::string RespTecCNPJ = "12345678000195", RespTecContato = "Suporte Quorvantix",
              RespTecEmail = "suporte@quorvantix.com.br", RespTecFone = "1133334444";

private:
  void CarregaDocumentosCTe(int codigo);
  // One row of the CT-e queue, `q` positioned on it: claimed, read again, then asked about
  // or built and sent.
  void EnviaCTe(TForm_TelaQuorvantix& form, const db::TQuery& q);
  // Fills the component's only CT-e from the row at `q`.
  void MontaCTe(const db::TQuery& q);
  void CancelaCTe(TForm_TelaQuorvantix& form, int codigo);
  // The current company's parametros_nota row, read on first use.
  const db::TQuery& NotaEmpresa();
  void Log(TForm_TelaQuorvantix& form, const std::string& texto);

  std::unique_ptr<gnre::TRUViGNRE> gnre_;
  std::unique_ptr<gnre::TRUViGNREGuiaRL> guia_;
  std::unique_ptr<cte::TRUViCTe> cte_;
  std::unique_ptr<db::TQuery> empresa_;  // the current company's parametros row
  std::unique_ptr<db::TQuery> nota_;     // its parametros_nota row
  int empresaAtual_ = 0;
};

}  // namespace monitor
