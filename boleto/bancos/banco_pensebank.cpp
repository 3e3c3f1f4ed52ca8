#include "boleto/bancos/banco_pensebank.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TDadosBanco kDadosPenseBank{
    .Nome = "Pense Bank",
    .Numero = 1,
    .Digito = 9,
    .TamanhoMaximoNossoNum = 0,
    .TamanhoAgencia = 4,
    .TamanhoConta = 12,
    .TamanhoCarteira = 2,
    .CodigosMoraAceitos = "0123",
};

// A text of digits as a whole number without leading zeros; "0" when it is not one.
std::string NumeroInteiroPense(const std::string& s) {
  const std::string t = rtl::Trim(s);
  if (!rtl::StrIsNumber(t)) return "0";
  const std::string n = SemZerosEsquerda(t);
  return n.empty() ? "0" : n;
}

}  // namespace

TRUViBancoPenseBank::TRUViBancoPenseBank(TRUViBanco& owner) : TRUViBancoBrasil(owner, kDadosPenseBank) {}

std::string TRUViBancoPenseBank::FormatarNossoNumero(TRUViTitulo& titulo) {
  return "000" + TRUViBancoBrasil::FormatarNossoNumero(titulo);
}

std::string TRUViBancoPenseBank::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const std::string convenio = Cedente().Convenio;
  const int n = static_cast<int>(convenio.size());
  if (n > 7)
    throw ERUViBoleto("Convênio do " + fpNome + " com " + std::to_string(n) +
                      " caracteres: o código de barras comporta até 7");
  const std::string nosso = TRUViBancoBrasil::FormatarNossoNumero(titulo);
  const std::string& carteira = titulo.Carteira();
  if ((carteira == "18" || carteira == "16") && n == 6 && NossoNumero17(titulo)) return convenio + nosso + "21";
  if (n == 7) return "000000" + nosso + carteira;
  const std::string conta = NumeroInteiroPense(rtl::OnlyNumber(Cedente().Conta()));
  if (conta.size() > 8)
    throw ERUViBoleto("Conta do " + fpNome + " com mais de 8 dígitos no código de barras: " + conta);
  return nosso + ZerosEsquerda(rtl::OnlyNumber(Cedente().Agencia()), 4) + ZerosEsquerda(conta, 8) + carteira;
}

std::string TRUViBancoPenseBank::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return "000" + TRUViBancoBrasil::MontarCampoNossoNumero(titulo);
}

std::string TRUViBancoPenseBank::MontarCampoCodigoCedente(TRUViTitulo&) {
  return rtl::Trim(Cedente().Agencia()) + "/" + NumeroInteiroPense(Cedente().Conta());
}

std::string TRUViBancoPenseBank::MontarCampoCarteira(TRUViTitulo& titulo) { return titulo.Carteira(); }

}  // namespace boleto
