// ISATCFe: what the send dialog's CF-e routines (acoes_cfe.h) ask of the SAT device: the
// configuration they decide, the device bracket (initialised for one action), the sale and
// cancellation models, the device commands they run, the hook that writes each sale and
// cancellation ahead before the device gets it, and the receipt. TSATCFeRUViSAT
// (sat_cfe_ruvisat.h) fills it with the SAT component, its ESC/POS receipt and printer. The
// device's answer codes are judged by the routines through Resposta(). Main thread.
#pragma once

#include <functional>
#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/sat/sat_class.h"

namespace sat {
class TCFe;
class TCFeCanc;
}  // namespace sat

namespace emission {

// What ConfiguraSAT decides from ERP.INI and the company's rows.
struct TConfiguracaoSAT {
  sat::TRUViSATModelo Modelo = sat::satNenhum;
  std::string NomeDLL;         // the device maker's shared object; "" none configured
  std::string ArqLOG;          // the component's log file
  std::string PastaArquivos;   // base of the Vendas, Cancelamentos and Enviado folders
  std::string CodigoAtivacao;  // a secret: never logged or shown
  std::string SignAC;
  int numeroCaixa = 1;
  dfe::TRUViTipoAmbiente tpAmb = dfe::taProducao;
  std::string ide_CNPJ, emit_CNPJ, emit_IE, emit_IM;
  dfe::TRegTrib emit_cRegTrib = dfe::RTRegimeNormal;
  dfe::TRegTribISSQN emit_cRegTribISSQN = dfe::RTISSNenhum;
  bool alteraRegTribISSQN = false;  // false keeps the component's value
  dfe::TindRatISSQN emit_indRatISSQN = dfe::irSim;
  double versaoDadosEnt = 0.07;
  // The receipt printer.
  std::string Porta;
  int ModeloImpressora = -1;  // posprinter::TPosPrinterModelo; -1 leaves it
  int Velocidade = 9600;
  bool IgnorarTags = false;
};

// The commands OnAntesDeTransmitir names.
inline constexpr const char* kComandoVendaSAT = "EnviarDadosVenda";
inline constexpr const char* kComandoCancelamentoSAT = "CancelarUltimaVenda";

// Handed a sale or a cancellation once its session number is drawn and `dados` are the
// bytes the device gets, before the call; what it raises stops the command with nothing
// sent.
using TAntesDeTransmitirSAT =
    std::function<void(const std::string& comando, int numeroSessao, const std::string& dados)>;

class ISATCFe {
public:
  virtual ~ISATCFe() = default;
  virtual void Configurar(const TConfiguracaoSAT& c) = 0;
  // Binds the device (ERUViSATErro when it cannot) / releases it.
  virtual void SetInicializado(bool v) = 0;
  virtual void InicializaCFe() = 0;
  virtual sat::TCFe& CFe() = 0;
  virtual sat::TCFeCanc& CFeCanc() = 0;
  // The sale of CFe(); the sale's data as they went to the device once before.
  virtual void EnviarDadosVenda() = 0;
  virtual void EnviarDadosVenda(const std::string& dados) = 0;
  virtual void CFe2CFeCanc() = 0;
  virtual void CancelarUltimaVenda(const std::string& chave, const std::string& dados) = 0;
  // The device's answer to the command of session `numeroSessao`, into Resposta() (a sale
  // it issued into CFe(), a cancellation into CFeCanc()).
  virtual void ConsultarNumeroSessao(int numeroSessao) = 0;
  virtual void ConsultarStatusOperacional() = 0;
  virtual void ImprimirExtrato() = 0;
  virtual const sat::TRUViSATResposta& Resposta() = 0;
  virtual const sat::TRUViSATStatus& Status() = 0;
  virtual std::string PastaEnvio() = 0;

  // Called before each sale and cancellation reaches the device.
  TAntesDeTransmitirSAT OnAntesDeTransmitir;
};

}  // namespace emission
