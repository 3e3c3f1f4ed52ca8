#include "boleto/bancos/banco_unicred_sc.h"

#include <vector>

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TCampoCnab kDetalhe400UnicredSC[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 20, 'X', "Brancos"},
    {21, 21, '9', "Zero"},
    {22, 24, '9', "Carteira"},
    {25, 25, '9', "Zero"},
    {26, 29, '9', "Agência"},
    {30, 36, '9', "Conta"},
    {37, 37, 'X', "Dígito da conta"},
    {38, 62, 'X', "Seu número"},
    {63, 65, '9', "Zeros"},
    {66, 66, '9', "Código da multa"},
    {67, 70, '9', "Percentual da multa"},
    {71, 81, '9', "Nosso número"},
    {82, 82, 'X', "Dígito do nosso número"},
    {83, 92, '9', "Desconto por dia de antecipação"},
    {93, 93, '9', "Emissão do boleto"},
    {94, 105, 'X', "Brancos"},
    {106, 106, '9', "Tipo de cobrança"},
    {107, 108, 'X', "Brancos"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 147, '9', "Banco e agência cobradora"},
    {148, 149, 'X', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, '9', "Instruções"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "CNPJ/CPF do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Primeira mensagem"},
    {327, 334, 'X', "CEP do sacado"},
    {335, 354, 'X', "Bairro do sacado"},
    {355, 392, 'X', "Cidade do sacado"},
    {393, 394, 'X', "UF do sacado"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistroDetalheUnicredSC{"Transação", 400, Marca400('1'), kDetalhe400UnicredSC};

constexpr TEspecieBanco kEspeciesUnicredSC[] = {{"DM", "01"}, {"NP", "02"},  {"NS", "03"}, {"CS", "04"}, {"REC", "05"},
                                                {"LC", "10"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"}};

// The fine as a percentage of the title with two decimals; a fixed value is turned into the
// percentage of the title's value it is, so that 10.00 on 500.00 is sent as 2 %.
std::string PercentualMultaUnicredSC(const TRUViTitulo& t) {
  if (t.PercentualMulta <= 0) return "0";
  double percentual = t.PercentualMulta;
  if (t.MultaValorFixo) {
    const double valor = t.ValorDocumento().ToDouble();
    percentual = valor > 0 ? t.PercentualMulta / valor * 100 : 0;
  }
  return Centavos(percentual);
}

}  // namespace

TRUViBancoUnicredSC::TRUViBancoUnicredSC(TRUViBanco& owner) : TRUViBancoUnicredRS(owner) {
  fpDigito = 2;
  fpNome = "BRADESCO";
  fpNumero = 237;
  fpTamanhoMaximoNossoNum = 11;
  fpTamanhoAgencia = 4;
  fpTamanhoConta = 7;
  fpTamanhoCarteira = 3;
  fpCodParametroMovimento = "MX";
}

std::span<const TRegistroCnab> TRUViBancoUnicredSC::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = [this] {
    std::vector<TRegistroCnab> r;
    for (const TRegistroCnab& registro : TRUViBancoUnicredRS::RegistrosCnab())
      if (registro.Largura == 240 || registro.Marcas[0].Valor != '1') r.push_back(registro);
    r.push_back(kRegistroDetalheUnicredSC);
    return r;
  }();
  return registros;
}

std::string TRUViBancoUnicredSC::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), fpTamanhoAgencia) + ZerosEsquerda(Carteira2(titulo), 2) +
         ZerosEsquerda(titulo.NossoNumero(), 11) + ZerosEsquerda(rtl::RightStr(c.Conta(), 7), 7) + "0";
}

std::string TRUViBancoUnicredSC::DefineEspecieDoc(TRUViTitulo& titulo) {
  return CodigoEspecie(kEspeciesUnicredSC, rtl::Trim(titulo.EspecieDoc)) == rtl::Trim(titulo.EspecieDoc)
             ? titulo.EspecieDoc
             : CodigoEspecie(kEspeciesUnicredSC, rtl::Trim(titulo.EspecieDoc));
}

void TRUViBancoUnicredSC::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const std::string especie = DefineEspecieDoc(titulo);
  if (rtl::UTF8Length(especie) != 2)
    throw ERUViBoleto("Remessa CNAB 400 do " + fpNome + ", " + IdentificacaoTitulo(titulo) + ": espécie \"" + especie +
                      "\" sem código de 2 caracteres");
  const std::string numero = [](const std::string& texto) {
    const std::string n = SemZerosEsquerda(rtl::OnlyNumber(texto));
    return n.empty() ? std::string("0") : n;
  }(c.Agencia());
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistroDetalheUnicredSC,
      {"1", "", "0", "009", "0", numero, SemZerosEsquerda(rtl::OnlyNumber(c.Conta())), c.ContaDigito,
       titulo.SeuNumero, "0", titulo.PercentualMulta > 0 ? "2" : "0", PercentualMultaUnicredSC(titulo), nossoNumero,
       digito, "0", "2", "", "2", "", movimento, titulo.NumeroDocumento, DataCnab(titulo.Vencimento(), "ddmmyy"),
       Centavos(titulo.ValorDocumento()), "0", especie, "N", DataCnab(titulo.DataDocumento, "ddmmyy"),
       InstrucoesProtestoBaixa400(titulo, movimento), Centavos(titulo.ValorMoraJuros),
       DataCnab(titulo.DataDesconto, "ddmmyy"), Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF),
       Centavos(titulo.ValorAbatimento), DefineTipoInscricaoSacado(titulo), Documento(s.CNPJCPF), s.NomeSacado,
       s.Logradouro + " " + s.Numero, titulo.Mensagem.Count() > 0 ? titulo.Mensagem[0] : std::string(), rtl::OnlyNumber(s.CEP),
       s.Bairro, s.Cidade, s.UF, std::to_string(remessa.Count() + 1)})));
  const std::string mensagem = MontaInstrucoesCNAB400(titulo, remessa.Count());
  if (!mensagem.empty()) remessa.Add(rtl::UpperCase(mensagem));
}

}  // namespace boleto
