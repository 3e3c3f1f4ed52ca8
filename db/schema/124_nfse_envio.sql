-- What the send dialog's NFS-e actions read besides the tables above: the company's NFS-e
-- layout ("ABRASF" the national standard, anything else its municipality's provider), the
-- NFS-e environment ("TESTE" homologation, anything else production), the TLS version of the
-- NFS-e exchanges by name ("LT_TLSv1_2"...; empty keeps the component's), the municipality's
-- CNPJ and the Simples Nacional option the RPS carries ("0", "1", "2").

ALTER TABLE parametros_nota
  ADD COLUMN layout VARCHAR(20),
  ADD COLUMN ambiente_nfse VARCHAR(10),
  ADD COLUMN ssltype VARCHAR(20),
  ADD COLUMN cnpj_prefeitura VARCHAR(20),
  ADD COLUMN optante_padrao VARCHAR(2);

-- The national NFS-e key has 50 digits and its events are identified by the key and nine
-- more; the NF-e's 44 would cut them.
ALTER TABLE nota
  MODIFY chave_nfe VARCHAR(60),
  MODIFY nfe_protocolo VARCHAR(60),
  MODIFY nfe_protocolocan VARCHAR(70);
