#include "boleto/bancos/banco_asaas.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TDadosBanco kDadosAsaas{
    .Nome = "ASAAS",
    .Numero = 461,
    .Digito = 8,
    .TamanhoMaximoNossoNum = 9,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
};

[[noreturn]] void SemCnabAsaas(const char* operacao) {
  throw ERUViBoletoAsaasException(std::string("ESSE METODO TRUViBancoAsaas ") + operacao +
                                  " NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
}

}  // namespace

TRUViBancoAsaas::TRUViBancoAsaas(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosAsaas) {}

std::string TRUViBancoAsaas::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return "111" + std::string(static_cast<std::size_t>(20 - fpTamanhoMaximoNossoNum), '0') +
         ZerosEsquerda(rtl::Trim(titulo.NossoNumero()), fpTamanhoMaximoNossoNum) + titulo.Carteira();
}

std::string TRUViBancoAsaas::MontarCampoNossoNumero(TRUViTitulo& titulo) { return titulo.NossoNumero(); }

std::string TRUViBancoAsaas::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  std::string conta = SemZerosEsquerda(c.Conta());
  if (conta.empty()) conta = "0";
  return c.Agencia() + " / " + conta + "-" + c.ContaDigito;
}

std::string TRUViBancoAsaas::GerarRegistroHeader240(int) { SemCnabAsaas("Remessa CNAB240"); }
void TRUViBancoAsaas::GerarRegistroHeader400(int, rtl::TStringList&) { SemCnabAsaas("Remessa CNAB400"); }
void TRUViBancoAsaas::LerRetorno240(const TLinhasRetorno&) { SemCnabAsaas("Retorno CNAB240"); }
void TRUViBancoAsaas::LerRetorno400(const TLinhasRetorno&) { SemCnabAsaas("Retorno CNAB400"); }

}  // namespace boleto
