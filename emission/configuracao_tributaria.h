// The tax configuration lookup of one invoice item: which taxes apply to it, read from the
// customer, the company and either the item's own stored settings or the configuration
// table config_tributaria (by company, state, nature, NCM and EX), filled into a
// TDadosCalculoItem and run through the engine (item_tax_engine.h). The lookup object keeps
// its prepared statements on the ERP connection of the central data module (TCad, dados.h),
// reads the current company's `parametros` row when it is created, and reads each customer,
// each configuration key and each destination state once: create one per job, so that a
// change made between jobs is seen. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "emission/item_tax_records.h"
#include "platform/rtl/exceptions.h"

namespace db {
class TDataSet;
}

namespace emission {

// Every refusal of the lookup, with the system's message.
class EConfiguracaoTributaria : public rtl::Exception {
 public:
  using Exception::Exception;
};

// What the caller knows of the item.
struct TItemConfiguracao {
  int empresa = 0;  // company whose configuration applies
  int cliente = 0;
  int produto = 0;
  long double Quantidade = 0;
  long double Medidaproduto = 0;
  long double ValorUnitario = 0;
  long double Desconto = 0;
  long double Despesas = 0;
  long double Frete = 0;
  int natureza = 0;  // naturezanota.codigo
  std::string NCM;   // of the product's fiscal group; "" for none
  std::string EX = "0";
  std::string servico;    // "S" for a service
  std::string produzido;  // the product's own-production flag
  std::string saidaentrada;
  int tipo = 0;                  // the note's purpose (tipoenvio); 4 lets the company's state
                                 // stand in for a customer without one
  std::string bonificacao;       // "S" for a bonus item
  long double AliqISS = 0;       // a positive value is the ISS rate to use
  long double AdRemICMSRet = 0;  // the product's ad rem ICMS rate (qliqadremicms)
};

class TConfiguracaoTributaria {
 public:
  TConfiguracaoTributaria();
  ~TConfiguracaoTributaria();
  TConfiguracaoTributaria(const TConfiguracaoTributaria&) = delete;
  TConfiguracaoTributaria& operator=(const TConfiguracaoTributaria&) = delete;

  // Fills a fresh input record for `item` and, when `calcular`, runs CalculaItem into
  // `resultado`; returns the input record. The settings come from `configItem`'s current
  // row (columns of items_nota) when given, else from the first config_tributaria row of:
  // the item's NCM and EX for the customer's state, any NCM for that state, the NCM for
  // every state ("TT"), any NCM for every state; the row's message is merged into `obs`
  // ("\r" + message, unless parametros.adicionamsgnota is "N", where it replaces `obs`).
  // Raises EConfiguracaoTributaria: "Cliente não encontrado: " + code; "UF não configurada
  // no cliente " + code + " - " + fantasia; "Configuração tributária não encontrada!" with
  // the NCM, EX, state, nature and product, one per line; "Alíquota de ISS não configurada
  // para " + mm/yyyy for a service without a given rate. db::EDatabaseError on a database
  // failure.
  TDadosCalculoItem PreparaCalculoItem(const db::TDataSet* configItem,
                                       const TItemConfiguracao& item, std::string& obs,
                                       bool calcular, TResultadoCalculoItem& resultado);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The customer's kind as the configuration tables store it: "J" for a legal entity (tipo
// "0") whose state registration holds a digit, "I" for one without, "F" otherwise.
std::string FisicaJuridica(const std::string& tipo, const std::string& ins_estadual);

// `obs` with `mensagem` merged as the configuration's messages are: with `adicionamsgnota`
// "N" the message replaces it (also when empty); otherwise a non-empty message that does not
// occur in `obs` read with its carriage returns as blanks is appended after "\r".
void AdicionaMensagem(std::string& obs, const std::string& mensagem,
                      const std::string& adicionamsgnota);

}  // namespace emission
